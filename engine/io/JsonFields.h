#pragma once
#include <type_traits>

// A record declares the fields that JsonUtility reads and writes once, in the order they are
// written:
//
//     struct SaveSlot {
//         std::string name;
//         int version = 1;
//         MIREHOLT_JSON_FIELDS(SaveSlot, name, version)
//     };
//
// A record that extends another serialized record names its base, whose fields come first:
//     MIREHOLT_JSON_FIELDS_DERIVED(WorldSlot, SaveSlot, worldName)
// A type whose definition cannot be touched is declared beside it, in its own namespace:
//     MIREHOLT_JSON_FIELDS_OF(Vector2, x, y)
// This header is light on purpose: record headers include it, only serializing code needs
// JsonUtility.h.

#define MIREHOLT_JSON_PARENS ()
#define MIREHOLT_JSON_EXPAND(...) \
    MIREHOLT_JSON_EXPAND3(MIREHOLT_JSON_EXPAND3(MIREHOLT_JSON_EXPAND3(MIREHOLT_JSON_EXPAND3(__VA_ARGS__))))
#define MIREHOLT_JSON_EXPAND3(...) \
    MIREHOLT_JSON_EXPAND2(MIREHOLT_JSON_EXPAND2(MIREHOLT_JSON_EXPAND2(MIREHOLT_JSON_EXPAND2(__VA_ARGS__))))
#define MIREHOLT_JSON_EXPAND2(...) \
    MIREHOLT_JSON_EXPAND1(MIREHOLT_JSON_EXPAND1(MIREHOLT_JSON_EXPAND1(MIREHOLT_JSON_EXPAND1(__VA_ARGS__))))
#define MIREHOLT_JSON_EXPAND1(...) __VA_ARGS__
// Up to 256 fields a record.
#define MIREHOLT_JSON_FOR_EACH(m, ...) \
    __VA_OPT__(MIREHOLT_JSON_EXPAND(MIREHOLT_JSON_FOR_EACH_STEP(m, __VA_ARGS__)))
#define MIREHOLT_JSON_FOR_EACH_STEP(m, first, ...) \
    m(first) __VA_OPT__(MIREHOLT_JSON_FOR_EACH_AGAIN MIREHOLT_JSON_PARENS(m, __VA_ARGS__))
#define MIREHOLT_JSON_FOR_EACH_AGAIN() MIREHOLT_JSON_FOR_EACH_STEP

#define MIREHOLT_JSON_VISIT_FIELD(field) mireholtVisit(#field, mireholtSelf.field);

#define MIREHOLT_JSON_FIELDS(Type, ...)                                                        \
    template <class MireholtSelf, class MireholtVisit>                                         \
    static void VisitJsonFields(MireholtSelf& mireholtSelf, MireholtVisit&& mireholtVisit) {   \
        static_assert(std::is_same_v<std::remove_const_t<MireholtSelf>, Type>,                 \
                      "a type derived from a serialized record must declare its own fields");  \
        MIREHOLT_JSON_FOR_EACH(MIREHOLT_JSON_VISIT_FIELD, __VA_ARGS__)                          \
    }

#define MIREHOLT_JSON_FIELDS_DERIVED(Type, Base, ...)                                          \
    template <class MireholtSelf, class MireholtVisit>                                         \
    static void VisitJsonFields(MireholtSelf& mireholtSelf, MireholtVisit&& mireholtVisit) {   \
        static_assert(std::is_same_v<std::remove_const_t<MireholtSelf>, Type>,                 \
                      "a type derived from a serialized record must declare its own fields");  \
        using MireholtBase =                                                                   \
            std::conditional_t<std::is_const_v<MireholtSelf>, const Base, Base>;               \
        Base::VisitJsonFields(static_cast<MireholtBase&>(mireholtSelf), mireholtVisit);        \
        MIREHOLT_JSON_FOR_EACH(MIREHOLT_JSON_VISIT_FIELD, __VA_ARGS__)                          \
    }

#define MIREHOLT_JSON_FIELDS_OF(Type, ...)                                                     \
    template <class MireholtVisit>                                                             \
    inline void VisitJsonFields(Type& mireholtSelf, MireholtVisit&& mireholtVisit) {           \
        MIREHOLT_JSON_FOR_EACH(MIREHOLT_JSON_VISIT_FIELD, __VA_ARGS__)                          \
    }                                                                                          \
    template <class MireholtVisit>                                                             \
    inline void VisitJsonFields(const Type& mireholtSelf, MireholtVisit&& mireholtVisit) {     \
        MIREHOLT_JSON_FOR_EACH(MIREHOLT_JSON_VISIT_FIELD, __VA_ARGS__)                          \
    }
