#include "StoreEditing.h"

namespace workbench {

void openAllRows(platform::MemoryTable& store) {
    if (!store.isOpen())
        store.open();
    else if (store.state() != platform::MemoryTable::State::Browse)
        store.cancel();
    // The engine filters its stores while it looks a row up.
    store.setFiltered(false);
    store.first();
}

void dropPendingEdit(platform::MemoryTable& store) noexcept {
    try {
        if (store.isOpen() && store.state() != platform::MemoryTable::State::Browse)
            store.cancel();
    } catch (...) {
        // A destructor must not throw; the store keeps its stored rows.
    }
}

} // namespace workbench
