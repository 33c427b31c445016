#!/usr/bin/python3
"""Another CalDAV client writing to the test's calendar, as a phone or another program would.

Usage: other_caldav_client.py CALENDAR_URL USER PASSWORD FILE...
Each FILE is an iCalendar text saved as one object (an event or a to-do); its path on the
server is printed, one per line.
"""
import sys

import caldav


def main(argv):
    url, user, password, *files = argv[1:]
    client = caldav.DAVClient(url=url, username=user, password=password)
    calendar = client.calendar(url=url)
    for path in files:
        with open(path, encoding="utf-8") as text:
            ical = text.read()
        saved = calendar.save_todo(ical) if "BEGIN:VTODO" in ical else calendar.save_event(ical)
        print(saved.url)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
