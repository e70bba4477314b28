#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

// Each peripherals test program registers its test class here; main.cpp runs it.
struct PeripheralsTestEntry
{
    const char *name;
    std::function<std::unique_ptr<QObject>()> make;
};

std::vector<PeripheralsTestEntry> &peripheralsTests();

struct RegisterPeripheralsTest
{
    RegisterPeripheralsTest(const char *name, std::function<std::unique_ptr<QObject>()> make)
    {
        peripheralsTests().push_back({name, std::move(make)});
    }
};

#define PERIPHERALS_TEST(Class) static RegisterPeripheralsTest register_##Class(#Class, [] { return std::make_unique<Class>(); })

// The folder the whole run works in (temporary folder of the module, settings file, working folder).
QString testWorkFolder();
// Writes the station settings file with a [devices] section mapping port names to devices.
void writeDeviceMap(const QList<QPair<QString, QString>> &entries);
