#pragma once

#include <QComboBox>

namespace vorundix {

// A drop-down list a screen reader announces by its label (its accessible name), with its
// choice as its value. Qt's own reader of a list gives its value as its name on Linux, so that
// "Days Advance Notice" was read as "0".
class LabelledList : public QComboBox {
public:
    explicit LabelledList(QWidget* parent = nullptr);
};

}  // namespace vorundix
