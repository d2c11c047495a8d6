#pragma once
// The question of every settings dialog that closes with an edit pending.

namespace workbench {

// "Unsaved changes will be lost. Close anyway?" as a warning with Yes and No;
// true for Yes.
bool closeAnyway();

} // namespace workbench
