#pragma once

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QObject>
#include <QString>

#include <stdexcept>

namespace vorundix::test {

// The control of `window` with that object name, found as a screen reader or a user finds
// it; a missing control ends the test with its name.
template <class T>
T* child(const QObject& window, const char* name)
{
    T* found = window.findChild<T*>(QString::fromLatin1(name));
    if (!found)
        throw std::runtime_error(std::string("no control named ") + name + " in " +
                                 window.objectName().toStdString());
    return found;
}

// A menu's items as the user reads them, "-" for a separator.
inline QStringList actionTexts(const QMenu* menu)
{
    QStringList texts;
    for (const QAction* a : menu->actions())
        texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return texts;
}

}  // namespace vorundix::test
