#pragma once

// A song folder in a temporary folder, made the active one of the registry's global data, for
// the tests of setlist files; and entries as text.

#include "core/app/global_data.h"
#include "core/app/service_locator.h"
#include "core/library/figures.h"
#include "core/setlist/file_operations.h"
#include "core/setlist/home_page_logic.h"
#include "test_files.h"

#include <QObject>
#include <QTemporaryDir>

#include <memory>

namespace setlist_text {

// One entry as text: "song:<file>" ("|<note>" after it when it has one),
// "divider:<title>|<details>" (" target m:ss", " break m:ss" after it when set),
// "instruction:<title>|<details>", "missing:<line>|<note>".
inline QString describe(const SetlistItem& e)
{
    if (e.isSong())
        return "song:" + e.fileName + (e.transpose ? QString(" %1").arg(int(e.transpose)) : "") +
               (e.details.isEmpty() ? QString() : "|" + e.details);
    if (e.isMissing)
        return "missing:" + e.title + "|" + e.details;
    QString text = QString(e.isDivider ? "divider:" : "instruction:") + e.title + "|" + e.details;
    if (e.target)
        text += " target " + formatDuration(e.target);
    if (e.breakLength)
        text += " break " + formatDuration(e.breakLength);
    return text;
}

inline QStringList describe(const Setlist& s)
{
    QStringList out;
    for (const auto& e : s.items)
        out << describe(*e);
    return out;
}

} // namespace setlist_text

using setlist_text::describe;

class SetlistFilesTest : public QObject {
protected:
    // Songs for the reader: two file names that share a prefix, titled against file order.
    void setUpFolder()
    {
        ServiceLocator::reset();
        setupServiceRegistry();
        global_ = ServiceLocator::get<GlobalDataManager>();
        dir_ = std::make_unique<QTemporaryDir>();
        writeBytes(dir_->filePath("Hello.cho"), "{title: Zed}\n");
        writeBytes(dir_->filePath("Hello World.cho"), "{title: Alpha}\n");
        writeBytes(dir_->filePath("Autumn Leaves.cho"), "{title: Autumn Leaves}\n");
        global_->sourcePath = dir_->path();
    }
    void tearDownFolder()
    {
        global_.reset();
        ServiceLocator::reset();
    }

    // The writers, on the active folder and library of the registry's global data.
    FileResult save(const Setlist& setlist, QString* error = nullptr)
    {
        return saveSetlist(global_->sourcePath, setlist, global_->dataLayer, error);
    }
    FileResult saveHTML(const QString& text, QString* error = nullptr)
    {
        return saveHTMLFile(global_->sourcePath, text, error);
    }

    std::shared_ptr<GlobalDataManager> global_;
    std::unique_ptr<QTemporaryDir> dir_;
};
