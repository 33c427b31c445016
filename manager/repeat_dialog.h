#pragma once

#include <QDate>
#include <QDialog>

#include <functional>

#include "events/date_text.h"
#include "manager/repeat_choice.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QFormLayout;
class QRadioButton;
class QSpinBox;

namespace vorundix {

// The Events Manager's "Repeat..." dialog: every N weeks or months from a date, on which day of
// the month, until when; or the year a yearly event counts from. Only the rows the kind can use
// are made.
class RepeatDialog : public QDialog {
    Q_OBJECT
public:
    // Says whether OK may close the dialog; it shows its own refusal.
    using Check = std::function<bool(const RepeatChoice&)>;

    // `day` is the day chosen in the Events Manager, empty for none; `separator` the one the
    // dates are shown with.
    RepeatDialog(RecurrenceKind kind, const QString& day, const RepeatChoice& current, QDate today,
                 QChar separator, Check check, QWidget* parent = nullptr);

    RepeatChoice choice() const;

private:
    void buildRuleRows(QFormLayout* form, const QString& day, QChar separator);
    void buildMonthlyDayRows(QFormLayout* form, const QString& day);
    void buildUntilRow(QFormLayout* form, QChar separator);
    void buildYearRows(QFormLayout* form);
    void showRule(const RepeatRequest& request);
    void showSince(const std::optional<SinceYear>& since);
    void followChecks();
    RepeatRequest request() const;
    void onOkClicked();

    RecurrenceKind m_kind;
    QDate m_today;
    Check m_check;
    QSpinBox* m_everySpin = nullptr;
    QDateEdit* m_fromEdit = nullptr;
    QRadioButton* m_onDayRadio = nullptr;
    QRadioButton* m_onWeekdayRadio = nullptr;
    QRadioButton* m_onLastDayRadio = nullptr;
    QComboBox* m_ordinalList = nullptr;
    QComboBox* m_weekdayList = nullptr;
    QCheckBox* m_untilCheck = nullptr;
    QDateEdit* m_untilEdit = nullptr;
    QCheckBox* m_sinceCheck = nullptr;
    QSpinBox* m_sinceSpin = nullptr;
    QCheckBox* m_birthdayCheck = nullptr;
};

}  // namespace vorundix
