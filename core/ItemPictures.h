#pragma once
// The pictures of the document windows' two image lists, drawn rather than
// stored, all 16 x 16: the item icons by icon number (56), which the language
// definitions and the source database name, and the state pictures of the
// kinds of data use (19), which show the letters C (create, top left), R (read,
// top right), U (update, bottom left) and D (delete, bottom right).

#include <QIcon>

#include <vector>

namespace core {

std::vector<QIcon> itemIcons();
std::vector<QIcon> crudPictures();

} // namespace core
