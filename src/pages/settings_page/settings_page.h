#pragma once

#include "core/app/global_data.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QGridLayout;
class QLabel;
class QScrollArea;
class QSlider;
class ToggleSwitch;
class QVBoxLayout;

// The folder chooser of the source dialog: given the dialog and the start folder, the folder
// picked, or "" when the user cancels. Tests replace it.
using FolderChooser = std::function<QString(QWidget*, const QString&)>;
void setFolderChooser(FolderChooser chooser);

// The settings screen: display options and song folders on the left, the about panel on the
// right. It changes the settings in memory; whoever opened it saves them when it closes.
class SettingsPage : public QWidget {
    Q_OBJECT
public:
    explicit SettingsPage(QWidget* parent = nullptr);

    std::shared_ptr<GlobalDataManager> gdm;

    void _createSource();
    void _editSource(const QString& name, const QString& path);
    void _deleteSource(const QString& name);
    std::optional<SourceRecord> _getSourceInfo(const QString& title, const QString& name,
                                               const QString& path);
    void _showSnackAlert();

    QSlider* slider() const { return slider_; }

signals:
    // The back arrow was pressed.
    void closed();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* _buildLeftSide();
    void _buildTimeRow(QVBoxLayout* col, QWidget* side);
    class QComboBox* _addChoiceRow(QVBoxLayout* col, QWidget* side, const QString& icon,
                                   const QString& text, const QString& name, QString* setting,
                                   const QList<QPair<QString, QString>>& choices);
    void _buildSchemeRow(QVBoxLayout* col, QWidget* side);
    void _buildPaperRow(QVBoxLayout* col, QWidget* side);
    void _buildOptionSwitches(QVBoxLayout* col, QWidget* side);
    void _buildSourcesBox(QVBoxLayout* col, QWidget* side);
    ToggleSwitch* _addSwitch(QVBoxLayout* col, QWidget* side, const QString& icon,
                             const QString& text, const QString& name, bool* field);
    void placeColumns();
    void refresh();
    void rebuildSources();
    void openLink(const QUrl& url);

    QSlider* slider_;
    QLabel* sliderValue_;
    QLabel* bubble_;
    ToggleSwitch* colorsSwitch_;
    ToggleSwitch* numberingSwitch_;
    ToggleSwitch* keySwitch_;
    ToggleSwitch* capoSwitch_;
    ToggleSwitch* timeSwitch_;
    ToggleSwitch* chordProSwitch_;
    ToggleSwitch* stageLightSwitch_;
    class StageKeys* stageKeys_;
    ToggleSwitch* notesSwitch_;
    ToggleSwitch* targetsSwitch_;
    ToggleSwitch* clockSwitch_;
    ToggleSwitch* shapeSwitch_;
    class QComboBox* schemeBox_;
    class QLabel* schemeHint_;
    class QComboBox* paperBox_;
    QVBoxLayout* sourcesLayout_;
    QScrollArea* scroll_;
    QGridLayout* columns_;
    QWidget* moreOptions_;
    QWidget* about_ = nullptr;
    QWidget* snack_;
};
