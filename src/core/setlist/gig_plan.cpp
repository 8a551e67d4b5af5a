#include "core/setlist/gig_plan.h"

#include "core/library/figures.h"

#include <QCoreApplication>

namespace gig {

Fit fit(qint64 time, qint64 target)
{
    if (target <= 0)
        return Fit::none;
    const qint64 difference = addSaturating(time, -target);
    if (difference > 60)
        return Fit::over;
    if (difference < -60)
        return Fit::under;
    return Fit::within;
}

QString fitText(qint64 time, qint64 target)
{
    switch (fit(time, target)) {
    case Fit::none:
        return QString();
    case Fit::within:
        return QCoreApplication::translate("GigPlan", "on target");
    case Fit::over:
        //: How far a running time is beyond its target, as in "1:10 over".
        return QCoreApplication::translate("GigPlan", "%1 over")
            .arg(formatDuration(addSaturating(time, -target)));
    case Fit::under:
        //: How far a running time falls short of its target, as in "29:03 under".
        return QCoreApplication::translate("GigPlan", "%1 under")
            .arg(formatDuration(addSaturating(target, -time)));
    }
    return QString();
}

} // namespace gig
