#!/usr/bin/env python3
"""Prints the dates of each VEVENT of an iCalendar file, one line per event, as another
calendar program would expand them: icalendar reads the file, dateutil expands its RRULE.

Usage: expand_rrules.py FILE FIRST LAST   (dates as YYYYMMDD, both included)
"""
import sys
from datetime import datetime

import icalendar
from dateutil.rrule import rrulestr

DATE_FORMAT = "%Y%m%d"


def expanded(event, first, last):
    start = event.decoded("DTSTART")
    start = datetime(start.year, start.month, start.day)
    rule = event.get("RRULE")
    if rule is None:
        return [start] if first <= start <= last else []
    return rrulestr(rule.to_ical().decode(), dtstart=start).between(first, last, inc=True)


def main():
    path, first, last = sys.argv[1:4]
    first = datetime.strptime(first, DATE_FORMAT)
    last = datetime.strptime(last, DATE_FORMAT)
    with open(path, "rb") as f:
        calendar = icalendar.Calendar.from_ical(f.read())
    for event in calendar.walk("VEVENT"):
        print(" ".join(d.strftime(DATE_FORMAT) for d in expanded(event, first, last)))


if __name__ == "__main__":
    main()
