// SPDX-License-Identifier: Apache-2.0
#pragma once
// A spinning wheel shown while something runs; hidden while stopped. It keeps its place in the
// layout when hidden, so nothing around it moves. A screen reader sees a busy indicator named
// "Cargando" (unless the layout names it otherwise), busy while it turns.

#include <QTimer>
#include <QWidget>

class ActivityIndicator : public QWidget {
    Q_OBJECT

public:
    explicit ActivityIndicator(QWidget* parent = nullptr);

    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return animating_; }

    QSize sizeHint() const override { return {28, 28}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool animating_ = false;
    int phase_ = 0;
    QTimer timer_;
};
