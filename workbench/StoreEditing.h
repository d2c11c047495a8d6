#pragma once
// How the settings dialogs take up and let go of an engine store they edit.

#include <platform/MemoryTable.h>

namespace workbench {

// Opens the store with every row visible, on its first row; an edit left
// pending by an earlier dialog is dropped.
void openAllRows(platform::MemoryTable& store);

// For destructors: an edit still pending is dropped and the stored rows stay.
void dropPendingEdit(platform::MemoryTable& store) noexcept;

} // namespace workbench
