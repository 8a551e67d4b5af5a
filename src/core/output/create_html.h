#pragma once

#include "core/app/settings.h"
#include "core/setlist/list_rows.h"

#include <QList>
#include <QString>

#include <optional>

// What the printout takes from the settings and the window.
struct PrintOptions {
    bool showColors = true;
    qint64 timeBetween = 0;
    OptionalColumns columns; // none: the printout has exactly its usual columns
    // What it adds for planning the gig, and the start time and target of the setlist that
    // these additions print. Each shows only when it is asked for and the setlist has something
    // for it; the clock times come from the rows, the end from the window's logic.
    PlanPrinting planning = {};
    SetlistPlan plan = {};
    std::optional<qint64> endClock = {};
};

// The printout of a setlist as an HTML document.
QString createHTML(const QString& name, const QList<ListViewItem>& rows,
                   const PrintOptions& options);
