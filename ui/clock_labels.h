#pragma once

#include <QObject>
#include <QString>

#include <set>

namespace vorundix {

// The current date and time in the user's short date and long time formats.
struct ClockTexts {
    QString date;
    QString time;
};

// The one-second clock's audience: windows that show a clock label say when they are seen, so
// the clock runs only while someone can read it.
class ClockLabels : public QObject {
    Q_OBJECT
public:
    void viewerShown(const QObject* viewer);
    void viewerHidden(const QObject* viewer);
    bool wanted() const { return !m_visible.empty(); }

signals:
    // A clock window came into view: bring the labels up to date now and keep ticking.
    void started();
    // Nobody sees a clock label any more.
    void stopped();
    void tick(const ClockTexts& now);

private:
    std::set<const QObject*> m_visible;
};

}  // namespace vorundix
