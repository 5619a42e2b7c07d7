#pragma once

#include <QWidget>

class CTimeShift;
class QLabel;
class QPushButton;
class QSlider;

// Time-shift in the transport bar: a slider over what was kept of the live stream (its handle
// where playback is), how far playback is behind the live broadcast ("−02:15") and a Live
// button. Shown only while the stream has something kept or plays behind live. Over a
// programme played from an archive the slider spans the programme, the time reads
// "12:05 / 45:00" and Live asks for the station live (LiveStationAsked). With the slider
// focused, Left and Right go back and forward 10 seconds, Page Down and Page Up a minute;
// dragging the handle moves playback where it is let go.
class CTimeShiftBar : public QWidget {
    Q_OBJECT

public:
    explicit CTimeShiftBar(QWidget* parent = nullptr);

    // Brings the bar into line with the time-shift of what plays (null: nothing plays);
    // `programme`: what plays is a programme from a station's archive.
    void Refresh(CTimeShift* timeShift, bool programme = false);

    QSlider* Slider() const { return m_pSlider; }
    QLabel* BehindLabel() const { return m_pBehind; }
    QPushButton* LiveButton() const { return m_pLive; }

    // "−02:15", "−1:02:15": how far behind live, in whole seconds.
    static QString BehindText(double seconds);
    // "12:05 / 45:00", "0:12:05 / 1:30:00": where playback is in a programme of that length.
    static QString ProgrammeText(double position, double length);

Q_SIGNALS:
    // Live was pressed over a programme from an archive: the station live should replace it.
    void LiveStationAsked();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void ShowProgramme(bool programme);
    void NameParts();
    void ShowTime(const QString& text);
    void LayOut();
    void OnSliderAction(int action);
    void OnSliderReleased();
    void GoLive();

    CTimeShift* m_pTimeShift = nullptr;
    bool m_bProgramme = false;
    int m_nTimeWidth;
    QSlider* m_pSlider;
    QLabel* m_pBehind;
    QPushButton* m_pLive;
};
