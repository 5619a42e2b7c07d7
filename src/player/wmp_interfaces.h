#pragma once

#include <QString>

#include <atomic>
#include <cstdint>

class CWMPPlayer4Wrapper;

// The sub-objects of the Windows Media Player control, each a view on the control's engine.

// Transport: play, stop, pause.
class CWMPControls {
public:
    explicit CWMPControls(CWMPPlayer4Wrapper& player) : m_player(player) {}
    void Play();
    void Stop();
    void Pause();

private:
    CWMPPlayer4Wrapper& m_player;
};

// Start behaviour and sound.
class CWMPSettings {
public:
    explicit CWMPSettings(CWMPPlayer4Wrapper& player) : m_player(player) {}
    void SetAutoStart(bool on) { m_autoStart = on; }
    bool GetAutoStart() const { return m_autoStart; }
    bool GetMute() const;
    void SetMute(bool on);
    int GetVolume() const;
    void SetVolume(int level);  // 0..100

private:
    CWMPPlayer4Wrapper& m_player;
    std::atomic<bool> m_autoStart{true};
};

// Network behaviour: how much of a stream is gathered before it plays on after running dry.
class CWMPNetwork {
public:
    explicit CWMPNetwork(CWMPPlayer4Wrapper& player) : m_player(player) {}
    void SetBufferingTime(int ms);
    int GetBufferingTime() const { return m_bufferingTimeMs; }

private:
    CWMPPlayer4Wrapper& m_player;
    int m_bufferingTimeMs = 5000;
};

// The queue of failures since it was last cleared; safe to use from any thread.
class CWMPError {
public:
    explicit CWMPError(CWMPPlayer4Wrapper& player) : m_player(player) {}
    int GetErrorCount() const;
    void ClearErrorQueue();
    // The count, and the queue cleared of exactly those errors (a failure arriving between
    // the two steps stays queued).
    int TakeErrorCount();

private:
    CWMPPlayer4Wrapper& m_player;
    std::atomic<std::uint64_t> m_cleared{0};
};

// The media library: this player keeps none.
class CWMPMediaCollection {
public:
    int GetCount() const { return 0; }
};

// Optical drives: this player plays none, so the collection is empty.
class CWMPCdrom {};
class CWMPCdromCollection {
public:
    int GetCount() const { return 0; }
    CWMPCdrom* Item(int) { return nullptr; }
};
