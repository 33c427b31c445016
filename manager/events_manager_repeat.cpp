// The Events Manager's repeat: the dialog's choice, checked, shown beside its button and
// applied to the saved event.
#include <QLabel>

#include "events/event_entry.h"
#include "events/repeat_text.h"
#include "events/row_repeat.h"
#include "manager/events_manager_window.h"
#include "manager/repeat_dialog.h"
#include "ui/app_context.h"
#include "ui/ui_support.h"

namespace vorundix {

namespace {

// The core's messages are phrases, to stand after a command line's name; a box shows a sentence.
QString sentence(const std::string& phrase)
{
    QString text = QString::fromStdString(phrase);
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return text;
}

}  // namespace

void EventsManagerWindow::onRepeatClicked()
{
    const EventEntry entry = readEntry();
    RepeatDialog dialog(
        entry.kind, QString::fromStdString(entry.day), m_repeat, m_ctx.platform.today(),
        QLatin1Char(rowSeparator()),
        [this](const RepeatChoice& choice) {
            bool accepted = false;
            guarded(m_ctx.platform, [&] { accepted = acceptsRepeat(choice); });
            return accepted;
        },
        this);
    if (dialog.exec() == QDialog::Accepted)
        setRepeat(dialog.choice());
}

// The dialog's choice against the entry as it stands; a refusal is shown.
bool EventsManagerWindow::acceptsRepeat(const RepeatChoice& choice)
{
    if (choice.isEmpty())
        return true;
    const EventEntry entry = readEntry();
    // a rule is anchored on the entry's day or weekday: it needs them first, as Save does
    if (const auto fault = checkSelections(entry)) {
        refuse(m_ctx, QString::fromStdString(*fault));
        return false;
    }
    if (choice.since) {
        const auto fault = checkSince(entry, choice.since->year, m_ctx.platform.today());
        if (fault)
            refuse(m_ctx, sentence(*fault));
        return !fault;
    }
    const RepeatOutcome outcome = repeatRuleFor(entry, choice.request, m_ctx.platform.today());
    if (!outcome.error.empty()) {
        refuse(m_ctx, sentence(outcome.error));
        return false;
    }
    return true;
}

void EventsManagerWindow::setRepeat(const RepeatChoice& choice)
{
    m_repeat = choice;
    m_repeatLabel->setText(repeatText(choice));
}

QString EventsManagerWindow::repeatText(const RepeatChoice& choice) const
{
    if (choice.since)
        return QString::fromStdString(sinceWords(*choice.since));
    const RepeatOutcome outcome =
        repeatRuleFor(readEntry(), choice.request, m_ctx.platform.today());
    return outcome.rule ? QString::fromStdString(repeatWords(*outcome.rule, rowSeparator()))
                        : QString();
}

// The rule is anchored on the entry's day or weekday, which may have changed since it was
// chosen: it is made again from the entry as saved.
bool EventsManagerWindow::applyRepeat(EventEntry& entry)
{
    const RepeatOutcome outcome = repeatRuleFor(entry, m_repeat.request, m_ctx.platform.today());
    if (!outcome.error.empty()) {
        refuse(m_ctx, sentence(outcome.error));
        return false;
    }
    if (outcome.rule)
        entry.repeatRule = outcome.rule->text();
    if (!m_repeat.since)
        return true;
    // the year the event next falls in may have moved with its day
    if (const auto fault = checkSince(entry, m_repeat.since->year, m_ctx.platform.today())) {
        refuse(m_ctx, sentence(*fault));
        return false;
    }
    entry.since = m_repeat.since->text();
    return true;
}

}  // namespace vorundix
