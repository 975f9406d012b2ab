#pragma once

class QString;

// Without a sound server Qt's sound backend tries to reach one again every 30 seconds and complains
// each time, on the console and in the log. Installed before the first sound effect is made, this
// lets each distinct complaint through once, followed by one line saying the sounds stay off, and
// drops its repeats; every other message goes unchanged to the handler installed before.
namespace SoundServerNotice {

void install();

// A message of the sound backend about its server ("PulseAudioService: ...").
bool isServerComplaint(const QString& message);

} // namespace SoundServerNotice
