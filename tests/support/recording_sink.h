#pragma once

#include <vector>

#include "reminders/reminder_items.h"

namespace vorundix::test {

// Keeps the reminders' items as they are written, and counts the layouts asked for.
class RecordingSink : public ReminderSink {
public:
    void clearItems() override { items.clear(); }
    void addItem(const ReminderItem& item) override { items.push_back(item); }
    int itemCount() const override { return int(items.size()); }
    void layOut() override { ++layouts; }
    std::vector<ReminderItem> items;
    int layouts = 0;
};

}  // namespace vorundix::test
