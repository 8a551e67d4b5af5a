#pragma once

#include <QString>

#include <optional>

class QWidget;

// The transposition of one setlist entry: the semitones its song is moved by in this setlist
// (-11 to 11), shown with the key it reaches. Nothing when cancelled.
std::optional<int> getTranspose(QWidget* window, const QString& songTitle, const QString& key,
                                int semitones);
