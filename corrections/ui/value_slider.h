#pragma once
#include <QSlider>

class QLabel;

namespace tessary {

// A horizontal slider with its value shown in a label beside it (the position plus `shownOffset`,
// for a slider whose positions count from another zero). The label follows every change of the
// position, also one a dialog makes with the slider's signals blocked; the dialog places it.
class ValueSlider : public QSlider {
public:
    ValueSlider(int minimum, int maximum, int shownOffset, QWidget* parent);
    QLabel* valueLabel() const { return label_; }

protected:
    void sliderChange(SliderChange change) override;

private:
    void showValue();

    QLabel* label_;
    int shownOffset_;
};

} // namespace tessary
