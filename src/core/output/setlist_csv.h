#pragma once

#include "core/setlist/list_rows.h"

#include <QByteArray>
#include <QList>

// The setlist as comma-separated values for spreadsheets and scripts: UTF-8 with a byte-order
// mark, a header row, one record per row and CRLF line ends, quoted as RFC 4180 quotes.
//
// The columns are position, kind, number, title, artist, key, capo, tempo, energy, duration,
// start, note and file. A divider with a break gets a record of kind "break" just before its own.
// The rows are the window's setlist rows, with their song numbers and (with a start time) clock
// times already counted.
QByteArray setlistCsv(const QList<ListViewItem>& rows);

// One field as it stands in a record: quoted when it holds a comma, a quote or a line break
// (quotes doubled), every line break written as CRLF.
QString csvField(const QString& text);
