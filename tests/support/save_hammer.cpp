// Saves Events.dat again and again, each time with a new generation of every description, until
// it is killed; it prints "saving" as each save begins and how long the save took, in
// microseconds, as it ends. The kill test reads what it left behind.
#include <QCoreApplication>

#include <chrono>
#include <cstdio>
#include <string>

#include "events/events_file.h"

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (argc < 3)
        return 2;
    const int count = std::stoi(argv[2]);
    vorundix::EventList list;
    vorundix::Settings settings{3600000, "AttentionM.wav", 4};
    vorundix::EventsFile file(QString::fromLocal8Bit(argv[1]), list, settings);
    const std::string padding(200, 'x');  // a file of a few megabytes takes a while to write
    for (int generation = 1;; ++generation) {
        std::vector<vorundix::EventRow> rows;
        rows.reserve(size_t(count));
        for (int i = 0; i < count; ++i)
            rows.push_back({"25-12-xx : Yearly", "3",
                            "generation " + std::to_string(generation) + " " + padding, "N"});
        list.reset(std::move(rows));
        std::printf("saving\n");
        std::fflush(stdout);
        const auto start = std::chrono::steady_clock::now();
        file.save();
        const auto took = std::chrono::steady_clock::now() - start;
        std::printf("%lld\n",
                    (long long)std::chrono::duration_cast<std::chrono::microseconds>(took).count());
        std::fflush(stdout);
    }
}
