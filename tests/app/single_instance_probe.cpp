// Another process for the single-instance tests: becomes the instance for KEY in DIR or finds
// the running one. Prints "primary" and then "activated" for every later start that asks it to
// show itself and "performed ID" for every action sent to it, or "secondary" (the running one
// answered) or "unanswered" (it did not) and exits 0.
//
//   single_instance_probe DIR KEY
#include <QCoreApplication>
#include <iostream>

#include "app/single_instance.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 3) return 2;
    sv::SingleInstance instance(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[1]));
    switch (instance.tryBecomePrimary()) {
        case sv::SingleInstance::Start::primary:
            break;
        case sv::SingleInstance::Start::shown:
            std::cout << "secondary" << std::endl;
            return 0;
        case sv::SingleInstance::Start::noAnswer:
            std::cout << "unanswered" << std::endl;
            return 0;
    }
    instance.setPerform([](const std::string& id) {
        std::cout << "performed " << id << std::endl;
        return true;
    });
    QObject::connect(&instance, &sv::SingleInstance::activated,
                     [] { std::cout << "activated" << std::endl; });
    std::cout << "primary" << std::endl;
    return QCoreApplication::exec();
}
