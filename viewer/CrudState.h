#pragma once
// The state image of a node in the Dependencies view: which of the data uses
// create, read, update and delete were found below it. A state index names a
// set of the four letters (the order of GetCRUDIcon); the imgCRUD picture that
// shows a state index is a rule of its own, because the tree shows pictures 16
// and 17 for the states 31 and 15.
//
//   state  1 CRU   2 CR D   3 C UD   4  RUD   5 CR   6 C U   7 C  D   8  RU
//          9  R D  10  UD  11 C     12  R    13  U   14   D  15 CRUD
//   -1 (and any other value): no use found; 31: no use of data found, bottom-up

#include <cstdint>

namespace viewer {

// The state index that adds one data use (a dependency type 100006 .. 100011)
// to Current; any other UseType leaves the letters as they are. Never fails.
std::int32_t crudStateAfter(std::int32_t Current, std::int32_t UseType);

// The imgCRUD picture shown for a state index; -1 for none.
std::int32_t statePictureOf(std::int32_t stateIndex);

} // namespace viewer
