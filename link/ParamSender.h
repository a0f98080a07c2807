#pragma once
// Sends the model's parameter changes to the unit. The first change of a parameter goes out at
// once as command 4; further changes of the same parameter of the same instance before the next
// timer tick are merged, and the tick sends the last value. Each instance has its own record, so
// the changes of one instance never hold back or lose those of another, and a merged value that
// still waits is sent before a change of another parameter of the same instance. Float settings
// go out at once as command 5, every time.

#include <functional>

class FrameSender;
struct LinkState;

class ParamSender {
  public:
    ParamSender(FrameSender& sender, LinkState& state) : link_(sender), state_(state) {}

    // Writes the settings file; called after every change of the rows above 950 (the GUI
    // settings), sent or merged, whether or not a port is open.
    std::function<void()> writeSettings;

    // The current value of one parameter of instance 0..7 (its current program). An index
    // outside 0..958 or another instance number sends nothing.
    void SendParamToUnit(int instance, int index);
    // Sends every merged value that waits, each read again from its instance; then the next
    // change of any parameter goes out at once. The last step of every heartbeat.
    void FlushDeferred();
    // Command 18: the velocity of a step of the current instance's current program. Only the
    // step parameters 192 to 575 are sent.
    void SendStepValue(int index);
    // Command 2: the current instance's current program.
    void SendProgramSelect();

  private:
    void SendFloat(int instance, int index);
    void SendByte(int instance, int index);
    void SendWaiting(int instance);

    FrameSender& link_; // the frames go out through the link
    LinkState& state_;  // the link's record, with the merged values that wait
};
