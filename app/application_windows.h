#pragma once

#include <memory>

#include "app/app_context.h"

namespace vorundix {

class TForm1;
class TfrmEventEdit;
class TfrmPendingEvent;
class TfrmAlert;
class TfrmConfig;

// Every window of the program, created once in the order start-up needs and destroyed in
// reverse when the run ends.
class ApplicationWindows {
public:
    explicit ApplicationWindows(AppContext& ctx);
    ~ApplicationWindows();

private:
    std::unique_ptr<TForm1> m_form1;
    std::unique_ptr<TfrmPendingEvent> m_pendingEvent;
    std::unique_ptr<TfrmAlert> m_alert;
    std::unique_ptr<TfrmEventEdit> m_eventEdit;
    std::unique_ptr<TfrmConfig> m_config;
};

}  // namespace vorundix
