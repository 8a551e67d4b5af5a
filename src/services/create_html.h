#pragma once

#include "services/list_rows.h"

#include <QList>
#include <QString>

// The printout of a setlist as an HTML document.
QString createHTML(const QString& name, const QList<ListViewItem>& rows);
