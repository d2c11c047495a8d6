// Adding, finding and removing classes by name within one library.

#include <platform/ClassRegistry.h>
#include <platform/Exception.h>

#include <gtest/gtest.h>

namespace {

struct Animal {
    virtual ~Animal() = default;
    virtual std::string sound() const = 0;
};
// The name passed to create shows up in sound(), so a test can tell that the constructor argument
// reached the object.
struct Dog : Animal {
    explicit Dog(std::string name) : name(std::move(name)) {}
    std::string sound() const override { return name + " barks"; }
    std::string name;
};
// Shares no base with Animal, which makes it a wrong type to ask for when a Dog is registered.
struct Plant {
    virtual ~Plant() = default;
};

// The registry is one instance shared by the tests of this program, so each test that adds a class
// uses a name of its own.
platform::ClassRegistry& registry() {
    return platform::ClassRegistry::instance();
}

TEST(ClassRegistryTest, UnknownNameAnswersNull) {
    EXPECT_FALSE(registry().contains("TNoSuchClass"));
    EXPECT_EQ(registry().create<Animal>("TNoSuchClass"), nullptr);
}

TEST(ClassRegistryTest, RegistrarAddsAndRemovesItsClasses) {
    {
        // The class stays registered as long as this object lives; the end of the block takes it
        // out again.
        platform::ClassRegistrar registrar(
            [](platform::ClassRegistrar& r) { r.add<Animal, Dog, std::string>("TDog"); });
        auto dog = registry().create<Animal, std::string>("TDog", "Rex");
        ASSERT_NE(dog, nullptr);
        EXPECT_EQ(dog->sound(), "Rex barks");
    }
    EXPECT_FALSE(registry().contains("TDog"));
}

TEST(ClassRegistryTest, TakenNameIsRefusedAndKeepsTheFirstClass) {
    platform::ClassRegistrar first(
        [](platform::ClassRegistrar& r) { r.add<Animal, Dog, std::string>("TPet"); });
    // Drops refusals recorded earlier, so the check below sees just the one caused by the second
    // registrar.
    registry().takeRefused();
    {
        platform::ClassRegistrar second(
            [](platform::ClassRegistrar& r) { r.add<Animal, Dog, std::string>("TPet"); });
        // A name already taken does not throw while registering; it is reported through this list.
        EXPECT_EQ(registry().takeRefused(), std::vector<std::string>{"TPet"});
    }
    // The refused registrar must not remove what it never added.
    EXPECT_TRUE(registry().contains("TPet"));
}

TEST(ClassRegistryTest, CreatingAsAnotherBaseOrSignatureThrows) {
    platform::ClassRegistrar registrar(
        [](platform::ClassRegistrar& r) { r.add<Animal, Dog, std::string>("TGuardDog"); });
    // A known name asked for wrongly throws, while an unknown name gives null. The second call has
    // the right base but lacks the string argument that the class was registered with.
    EXPECT_THROW(registry().create<Plant>("TGuardDog"), platform::Exception);
    EXPECT_THROW(registry().create<Animal>("TGuardDog"), platform::Exception);
}

} // namespace
