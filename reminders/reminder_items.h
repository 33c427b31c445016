#pragma once

#include <string>
#include <vector>

namespace vorundix {

enum class ItemPlacement { NewLine, SameLine, Centred, BreakLine };

// Text styles of the reminder view, by number.
enum ReminderStyle { kPlain = 0, kToday = 6, kTomorrow = 7, kDaysAhead = 8, kMissed = 9 };
inline constexpr int kReminderStyleCount = 10;

struct ReminderItem {
    ItemPlacement placement;
    std::string text;
    int style = kPlain;
    bool operator==(const ReminderItem&) const = default;
};

// Where reminders are written: the alert window's view, or a list in tests.
class ReminderSink {
public:
    virtual ~ReminderSink() = default;
    virtual void clearItems() = 0;
    virtual void addItem(const ReminderItem& item) = 0;
    virtual int itemCount() const = 0;
    virtual void layOut() = 0;
};

// Reminders kept as a list, for whoever shows them later.
struct ReminderList : ReminderSink {
    void clearItems() override { items.clear(); }
    void addItem(const ReminderItem& item) override { items.push_back(item); }
    int itemCount() const override { return int(items.size()); }
    void layOut() override {}

    std::vector<ReminderItem> items;
};

}  // namespace vorundix
