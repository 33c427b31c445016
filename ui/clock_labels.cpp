/*
 * Counts the visible clock viewers: each showing emits started, but stopped comes only when the
 * last visible one hides.
 */
#include "ui/clock_labels.h"

namespace vorundix {

void ClockLabels::viewerShown(const QObject* viewer)
{
    m_visible.insert(viewer);
    emit started();
}

void ClockLabels::viewerHidden(const QObject* viewer)
{
    if (m_visible.erase(viewer) > 0 && m_visible.empty())
        emit stopped();
}

}  // namespace vorundix
