#pragma once

#include <QIcon>

namespace vorundix {

// The program's icon: a small desk calendar with a bell, drawn at every size it is asked for.
QIcon applicationIcon();

}  // namespace vorundix
