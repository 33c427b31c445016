/*
 * Builds the text that a sync compares for each event, and saves or loads the outcome of the last
 * sync as one compact JSON object. syncContent joins a row's date, or its rule, with its other
 * fields. readSyncState and writeSyncState map SyncState to and from that object, using the keys
 * below. The writer emits events in map order, which is uid order, so the reader can append each
 * one with an end hint. A file that is absent, unreadable or not a JSON object reads back as an
 * empty state.
 */
#include "sync/sync_state.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "events/date_text.h"
#include "events/whole_file.h"
#include "platform/regular_file.h"

namespace vorundix {

namespace {

// Put before a repeat rule in the first line of the content, in place of the date text.
constexpr char kRuleMark[] = "RULE ";

// Keys of the state file.
namespace key {
// Renaming any key makes a file written under the old name read back with that field empty.
constexpr char kCalendar[] = "calendar";
constexpr char kTag[] = "tag";
constexpr char kLeftThere[] = "left";
constexpr char kEvents[] = "events";
constexpr char kUnsent[] = "unsent";
constexpr char kUid[] = "uid";
constexpr char kHref[] = "href";
constexpr char kEtag[] = "etag";
constexpr char kContent[] = "content";
}  // namespace key

// Compares dates in a separator-free form. Given "10-03-2026" or "10.03.2026" it returns
// "10/03/2026", and "25-12-xx : Yearly" becomes "25/12/xx : Yearly". Weekly texts such as "Friday
// : Weekly" come back untouched, because positions 2 and 5 hold letters there.
std::string plainDate(std::string dateText)
{
    if (classifyDateText(dateText).kind == RecurrenceKind::Weekly)
        return dateText;
    // Indexes 2 and 5 are the separators of a DD-MM-YYYY text. An index at or past the end is
    // skipped, so a short text is returned as it came.
    for (const size_t at : {size_t(2), size_t(5)}) {
        if (at < dateText.size())
            dateText[at] = '/';
    }
    return dateText;
}

// A missing key or a value that is not a string gives an empty string; the readers below treat an
// empty uid as no entry.
std::string text(const QJsonObject& object, const char* name)
{
    return object.value(QLatin1String(name)).toString().toStdString();
}

// Converts from UTF-8 so the text round-trips with toStdString in text().
QJsonValue json(const std::string& value) { return QString::fromStdString(value); }

}  // namespace

std::string syncContent(const EventRow& row)
{
    // A row with repeat rule "x" begins "RULE x"; a row without one begins with its date after
    // plainDate.
    const std::string date =
        row.repeatRule.empty() ? plainDate(row.dateText) : kRuleMark + row.repeatRule;
    // a line break ends each field: no stored value holds one
    return date + '\n' + row.noticeDays + '\n' + row.description + '\n' + row.since + '\n';
}

SyncState readSyncState(const QString& path)
{
    RegularFile file(path);
    // A file that does not exist, or whose read fails, gives the default state without parsing
    // anything.
    const std::optional<QByteArray> content = file.exists() ? file.readAll() : std::nullopt;
    if (!content)
        return {};
    // Bytes that are not JSON, or JSON that is not an object, give an empty object here, so every
    // field below reads as empty.
    const QJsonObject root = QJsonDocument::fromJson(*content).object();
    SyncState state;
    state.calendar = root.value(QLatin1String(key::kCalendar)).toString();
    state.tag = root.value(QLatin1String(key::kTag)).toString();
    for (const QJsonValue& left : root.value(QLatin1String(key::kLeftThere)).toArray())
        state.leftThere.append(left.toString());
    for (const QJsonValue& value : root.value(QLatin1String(key::kEvents)).toArray()) {
        const QJsonObject event = value.toObject();
        // An entry with an empty uid is dropped. If a uid repeats, emplace_hint keeps the first
        // entry and ignores the later one.
        SyncedEvent synced{text(event, key::kUid), text(event, key::kHref), text(event, key::kEtag),
                           text(event, key::kContent)};
        // Written in uid order: each goes at the end, without a search.
        if (!synced.uid.empty())
            state.events.emplace_hint(state.events.end(), synced.uid, std::move(synced));
    }
    // Unlike events, a repeated uid here overwrites, so the last content wins.
    for (const QJsonValue& value : root.value(QLatin1String(key::kUnsent)).toArray()) {
        const QJsonObject row = value.toObject();
        if (const std::string uid = text(row, key::kUid); !uid.empty())
            state.unsent[uid] = text(row, key::kContent);
    }
    return state;
}

void writeSyncState(const QString& path, const SyncState& state)
{
    QJsonArray events;
    // Map iteration runs in uid order, which is the order readSyncState's end hint relies on. The
    // uid written is the event's own field, not the map key.
    for (const auto& [uid, event] : state.events) {
        events.append(QJsonObject{{QLatin1String(key::kUid), json(event.uid)},
                                  {QLatin1String(key::kHref), json(event.href)},
                                  {QLatin1String(key::kEtag), json(event.etag)},
                                  {QLatin1String(key::kContent), json(event.content)}});
    }
    QJsonArray unsent;
    for (const auto& [uid, content] : state.unsent) {
        unsent.append(QJsonObject{{QLatin1String(key::kUid), json(uid)},
                                  {QLatin1String(key::kContent), json(content)}});
    }
    const QJsonObject root{
        {QLatin1String(key::kCalendar), state.calendar},
        {QLatin1String(key::kTag), state.tag},
        {QLatin1String(key::kLeftThere), QJsonArray::fromStringList(state.leftThere)},
        {QLatin1String(key::kEvents), events},
        {QLatin1String(key::kUnsent), unsent}};
    // Beside Events.dat, whose folder a list never saved yet does not have.
    QDir().mkpath(QFileInfo(path).absolutePath());
    // Compact output keeps the file small; it holds no newlines except those escaped inside
    // content strings.
    writeWholeFile(path, QJsonDocument(root).toJson(QJsonDocument::Compact));
}

}  // namespace vorundix
