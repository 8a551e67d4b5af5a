#pragma once

#include "services/list_rows.h"

#include <QList>
#include <QString>

// The printout of a setlist as an HTML document.
QString createHTML(const QString& name, const QList<ListViewItem>& rows);

// Seconds as m:ss, or h:mm:ss from one hour up or when forceHours is set.
QString _int2Duration(qint64 seconds, bool forceHours = false);
