#pragma once

#include <QByteArray>

// Appends every frame the simulated device receives ("<") and sends (">") as one line of upper-case
// hex to the file TORV_SIM_FRAME_LOG names, so that the conversations of two builds can be compared
// (scripts/frames-record.sh, scripts/frames-compare.sh). Off when the variable is unset or empty:
// then each call costs one test of a flag read once.
class SimFrameLog
{
public:
    static void received(const QByteArray& frame)
    {
        if (enabled())
            append('<', frame);
    }
    static void sent(const QByteArray& frame)
    {
        if (enabled())
            append('>', frame);
    }

    static bool enabled();

    // The environment variable that names the file.
    static constexpr const char* Variable = "TORV_SIM_FRAME_LOG";

private:
    static void append(char direction, const QByteArray& frame);
};
