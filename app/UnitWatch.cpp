#include "app/UnitWatch.h"

#include "app/Korvel.h"
#include "app/MidiConnection.h"
#include "link/LinkClock.h"

UnitWatch::UnitWatch(Korvel& plug, MidiConnection& connection, LinkClock& clock)
    : plug_(plug), connection_(connection), clock_(clock), lastLook_(clock.NowStamp()) {}

void UnitWatch::TakeNotices() {
    switch (connection_.TakeNotices()) {
    case MidiConnection::PortsEvent::kUnitArrived: plug_.OnUnitConnectionChange(1); break;
    case MidiConnection::PortsEvent::kUnitRemoved: plug_.OnUnitConnectionChange(0); break;
    case MidiConnection::PortsEvent::kSystemGone:
        // The objects of a system that ended are of no use: a connection is a removal, and
        // without one the set-up alone makes the objects afresh (or finds no system).
        if (connection_.connected == 1)
            plug_.OnUnitConnectionChange(0);
        else
            connection_.connected = plug_.setUpMidiPorts && plug_.setUpMidiPorts() ? 1 : 0;
        break;
    case MidiConnection::PortsEvent::kNone: break;
    }
}

void UnitWatch::OnTimerTick() {
    TakeNotices();
    const uint32_t now = clock_.NowStamp();
    if (connection_.HasSystem()) {
        lastLook_ = now;
        return;
    }
    if (StampDelta(lastLook_, now) < kLookForSystemMs) return;
    lastLook_ = now;
    if (connection_.SystemAnswers()) plug_.OnUnitConnectionChange(1);
}
