#pragma once

#include <QToolButton>

#include <bitset>

class QMenu;

// The function editor's reshape button: a click applies the current ease preset to the selected segment, and its
// menu chooses and applies another. With Shift held the editor reshapes the whole function.
class CReshapeDlg : public QToolButton
{
    Q_OBJECT

public:
    enum enReshape_t : int
    {
        eConstant = 0,
        eEaseInOut = 1,
        eExtremeEaseInOut = 2,
        eLinear = 3,
        eFastInOut = 4,
        eExtremeFastInOut = 5,
        eSlowAcceleration = 6,
        eSlowDeceleration = 7,
    };
    static constexpr int kPresetCount = 8;

    explicit CReshapeDlg(QWidget* editor);

    void SetReshapeForm(int preset);
    // A disabled current preset gives way to the lowest enabled one; with none enabled it stays.
    void EnableReshape(enReshape_t preset, bool enabled);
    int GetReshapeForm() const { return m_current; }
    bool IsReshapeEnabled(enReshape_t preset) const { return m_enabled.test(static_cast<std::size_t>(preset)); }
    QMenu* GetMenu() const { return m_menu; }

signals:
    void ReshapeClicked(int preset, bool wholeCurve);

public slots:
    void OnShapeActivated(int preset);
    void OnShapeClicked();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QAction* ActionOf(int preset) const;

    QMenu* m_menu;
    int m_current = eConstant;
    std::bitset<kPresetCount> m_enabled;
};
