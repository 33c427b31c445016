#include "events/row_identity.h"

#include <QCryptographicHash>

#include <unordered_map>

namespace vorundix {

namespace {

// Long enough that two contents never meet by chance in one list.
constexpr qsizetype kFingerprintLength = 16;

}  // namespace

std::string contentFingerprint(const std::vector<const std::string*>& fields)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // every field ends with a line break, which no stored value holds
    for (const std::string* field : fields) {
        hash.addData(QByteArrayView(field->data(), qsizetype(field->size())));
        hash.addData("\n");
    }
    return hash.result().toHex().left(kFingerprintLength).toStdString();
}

std::string rowFingerprint(const EventRow& row)
{
    return contentFingerprint(
        {&row.dateText, &row.noticeDays, &row.description, &row.repeatRule, &row.since});
}

std::string identityText(const EventRow& row) { return row.syncId + ' ' + rowFingerprint(row); }

void restoreIdentities(std::vector<EventRow>& rows,
                       const std::vector<std::pair<long long, std::string_view>>& stored)
{
    if (stored.empty())
        return;
    // by fingerprint, in the order stored; each identity goes to one row
    std::unordered_map<std::string_view, std::vector<std::string_view>> byFingerprint;
    for (auto it = stored.rbegin(); it != stored.rend(); ++it) {
        const std::string_view text = it->second;
        const size_t blank = text.rfind(' ');
        if (blank == std::string_view::npos || blank == 0)
            continue;
        byFingerprint[text.substr(blank + 1)].push_back(text.substr(0, blank));
    }
    for (EventRow& row : rows) {
        const auto found = byFingerprint.find(rowFingerprint(row));
        if (found == byFingerprint.end() || found->second.empty())
            continue;
        row.syncId = std::string(found->second.back());
        found->second.pop_back();
    }
}

}  // namespace vorundix
