#pragma once

#include <QDateTime>
#include <QString>

#include "catalogue/playlist_reader.h"

// A station's archive as its playlist announces it (catchup, catchup-source, catchup-days):
// which past programmes it can play, and the address that plays one from its start.
//
// The modes, as media centres read them:
//   default    catchup-source is the whole address
//   append     catchup-source is added to the station's address
//   shift      "?utc={utc}&lutc={lutc}" (or "&…" when the address has a query) is added
//   flussonic  (or fs) the station's ".../name.m3u8" becomes ".../name-{utc}-{duration}.m3u8",
//              ".../mpegts" becomes ".../timeshift_abs-{utc}.ts"; a catchup-source replaces it
//   xc         the station's "host/live/user/pass/id.ext" becomes
//              "host/timeshift/user/pass/{duration:60}/{Y}-{m}-{d}:{H}-{M}/id.ext";
//              a catchup-source that is a whole address replaces it
// No mode: a catchup-source with a scheme is the whole address, another one is added.
//
// The placeholders of a template:
//   {utc} {start} ${start}               the programme's start, seconds since 1970 (UTC)
//   {utcend} {end} ${end}                its end
//   {lutc} {now} ${now} ${timestamp}     the present moment
//   {duration} ${duration}               its length in seconds; {duration:60} in minutes
//                                        (rounded up, so the whole programme is asked for)
//   {offset} ${offset}                   seconds from its start to now; {offset:60} in minutes
//   {Y} {m} {d} {H} {M} {S}              its start in local time: year, month, day, hours...
//   {utc:Y-m-d H:M:S}, ${start:YmdHMS}…  a time written with those letters in local time
// A "-" may stand for the ":" ({utc-YmdHMS}, {duration-60}). Other braces stay as written.
class CCatchupAddress {
public:
    // How far back the archive reaches when the playlist does not say.
    static constexpr int kDefaultDays = 1;

    CCatchupAddress() = default;
    CCatchupAddress(const QString& stationAddress, const CatchupAttributes& catchup);

    // The station has an archive whose addresses can be made.
    bool IsAvailable() const { return !m_template.isEmpty(); }
    int Days() const { return m_nDays; }

    // The programme [start, stop) has ended by `now` and began within the archive's days.
    bool Covers(const QDateTime& start, const QDateTime& stop, const QDateTime& now) const;
    // The address that plays that programme from its start; empty when it is not covered.
    QString For(const QDateTime& start, const QDateTime& stop, const QDateTime& now) const;

private:
    QString m_template;  // the whole address with its placeholders
    int m_nDays = kDefaultDays;
};
