#pragma once

#include <QObject>

#include <memory>

#include "sync/caldav/caldav_client.h"
#include "sync/sync_service.h"

namespace vorundix {

// How a request that failed ends a sync: no answer or a server in trouble is tried again
// later; any other refusal (a login, a right) is the user's to mend. -1: no request at all.
SyncReport::Outcome syncOutcomeOf(int httpStatus);
// A refusal of one event (a 4xx that is not about the login, the rights or the load): the sync
// names it and goes on with the others.
bool refusesOnlyThis(int httpStatus);

// Carries out one sync with a calendar: asks the calendar's tag (and stops there when neither
// side changed), lists its events, plans the three-way merge and carries out the server's part
// of it, a few requests at a time. The list's part comes back as changes for the
// program to apply. A step someone else overtook (412) is planned again against the server as
// it is now, a few times at most; a step that fails ends the sync, reporting what was done.
class CalendarSync : public QObject, public SyncService {
public:
    explicit CalendarSync(CalDavClient& client, QObject* parent = nullptr);
    ~CalendarSync() override;

    void sync(const SyncRequest& request, Reported done) override;

    // Told before each request that writes to the server, with how many are left after it:
    // for a view of the progress, and for a test to change the server between two of them.
    void setStepObserver(std::function<void(int left)> observer)
    {
        m_stepObserver = std::move(observer);
    }

private:
    struct Run;
    void askTag();
    void list();
    void planAgainst(const QList<DavResource>& resources);
    void nextSteps();
    void startStep();
    void stepFailed(int httpStatus, const QString& error);
    void finish();

    CalDavClient& m_client;
    std::unique_ptr<Run> m_run;
    std::function<void(int left)> m_stepObserver;
};

}  // namespace vorundix
