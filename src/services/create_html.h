#pragma once

#include "services/list_rows.h"

#include <QList>
#include <QString>

// What the printout takes from the settings and the window.
struct PrintOptions {
    bool showColors = true;
    qint64 timeBetween = 0;
    OptionalColumns columns; // none: the printout has exactly its usual columns
};

// The printout of a setlist as an HTML document.
QString createHTML(const QString& name, const QList<ListViewItem>& rows,
                   const PrintOptions& options);
