#pragma once

#include <QtQml/qqmlregistration.h>

#include <QObject>

namespace orilo::ui {

// The two switches of `Theme` that the core writes; the QML `Theme` derives its palette and
// durations from them.
class ThemeSettings : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("written by the core, read as MainWindow.theme")
    Q_PROPERTY(bool dark READ dark WRITE write_dark NOTIFY darkChanged)
    Q_PROPERTY(bool reduced_motion READ reduced_motion WRITE write_reduced_motion NOTIFY
                   reduced_motionChanged)

  public:
    using QObject::QObject;

    bool dark() const { return dark_; }
    void write_dark(bool dark);
    bool reduced_motion() const { return reduced_motion_; }
    void write_reduced_motion(bool reduced);

    // The point size of a pixel size that may be fractional: Qt's pixel sizes are whole numbers,
    // point sizes are not (Qt 6.4 still rounds to a whole pixel size when it lays text out).
    Q_INVOKABLE double font_points(double pixels) const;

  signals:
    void darkChanged();
    void reduced_motionChanged();

  private:
    bool dark_ = false;
    bool reduced_motion_ = false;
};

}  // namespace orilo::ui
