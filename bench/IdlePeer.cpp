// The yardstick of bench/idle_cpu.sh: a program that does nothing but wake one
// thread 100 times a second (the update rate of an idle game), sleeping the
// way the game's loop sleeps. Runs until it is ended by a signal.
#include <chrono>
#include <thread>

int main() {
    for (;;) std::this_thread::sleep_for(std::chrono::milliseconds(10));
}
