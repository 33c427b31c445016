#include "app/application_windows.h"

#include "manager/event_edit_dialog.h"
#include "manager/events_manager_window.h"
#include "options/options_window.h"
#include "reminders/alert_window.h"
#include "reminders/pending_window.h"

namespace vorundix {

ApplicationWindows::ApplicationWindows(AppContext& ctx)
{
    // The Events Manager loads the events; the still-pending window must exist before the
    // alert window, whose creation computes the reminders and empties its text.
    m_form1 = std::make_unique<TForm1>(ctx);
    m_pendingEvent = std::make_unique<TfrmPendingEvent>(ctx);
    m_alert = std::make_unique<TfrmAlert>(ctx);
    m_eventEdit = std::make_unique<TfrmEventEdit>(ctx, m_form1.get());
    m_config = std::make_unique<TfrmConfig>(ctx);
    m_form1->connectWindows();
    m_alert->connectWindows();
}

// Members go in reverse order of creation, the Events Manager (and its tray icon) last.
ApplicationWindows::~ApplicationWindows() = default;

}  // namespace vorundix
