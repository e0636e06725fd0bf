#pragma once

#include <QtQml/qqmlregistration.h>

#include <QObject>

#include "store/board_geometry.h"

namespace orilo::ui {

// The board's fixed lengths for the screens (`BoardGeometry` in QML), the very ones the core's
// layout places lanes and cards by.
class BoardGeometry : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(qreal lane_header READ lane_header CONSTANT)
    Q_PROPERTY(qreal board_side READ board_side CONSTANT)
    Q_PROPERTY(qreal column_gap READ column_gap CONSTANT)

  public:
    explicit BoardGeometry(QObject* parent = nullptr) : QObject(parent) {}

    qreal lane_header() const { return board_geometry::lane_header; }
    qreal board_side() const { return board_geometry::board_side; }
    qreal column_gap() const { return board_geometry::column_gap; }
};

}  // namespace orilo::ui
