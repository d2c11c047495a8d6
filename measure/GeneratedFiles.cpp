/*
 * Holds files as pending writes and puts them in place batch by batch. add writes one and calls
 * commit once kBatch are waiting. commit flushes them in parallel, keeping each error under its
 * file's index, then renames in order up to the first error.
 */
#include "GeneratedFiles.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <system_error>
#include <thread>

namespace measure {

namespace {

constexpr std::size_t kFlushThreads = 8;

} // namespace

void GeneratedFiles::add(const std::string& path, std::string_view bytes) {
    try {
        auto file = std::make_unique<platform::PendingFile>(path);
        file->write(bytes);
        m_pending.push_back(std::move(file));
    } catch (...) {
        // The files before this one were written whole: they stay.
        commit();
        throw;
    }
    if (m_pending.size() >= kBatch)
        commit();
}

void GeneratedFiles::commit() {
    std::vector<std::unique_ptr<platform::PendingFile>> pending;
    // Empties the member first, so after a throw nothing of this batch is left for the next one.
    pending.swap(m_pending);
    std::vector<std::exception_ptr> failed(pending.size());
    std::atomic<std::size_t> next = 0;
    const auto flushSome = [&] {
        // The shared counter gives each index to one thread only.
        for (std::size_t i; (i = next++) < pending.size();) {
            try {
                pending[i]->flush();
            } catch (...) {
                failed[i] = std::current_exception();
            }
        }
    };
    {
        std::vector<std::jthread> threads;
        for (std::size_t t = 1; t < std::min(kFlushThreads, pending.size()); ++t) {
            try {
                threads.emplace_back(flushSome);
            } catch (const std::system_error&) {
                break; // no thread to be had: the ones there flush the rest
            }
        }
        // The block's end joins the threads, so failed is complete before it is read.
        flushSome();
    }
    for (std::size_t i = 0; i < pending.size(); ++i) {
        if (failed[i])
            std::rethrow_exception(failed[i]);
        pending[i]->commit();
    }
}

} // namespace measure
