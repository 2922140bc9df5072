// Writing and reading a tree of 100,000 records of 20 attributes each, against
// building, printing and parsing the same document with libxml2 directly.
#include "Classes.h"
#include "Serialaze.h"

#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <QList>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

constexpr int kRecords = 100000;

// Ten integers, five floats, five texts: the mix of an estimate line.
class bench_rec : public TSerializeList {
public:
    QString ClassName() const override { return QStringLiteral("bench_rec"); }
    const TPropertyTable& Properties() const override
    {
        static const TPropertyTable table = TPropertyTableOf<bench_rec>()
                                                .Add(TPropertyKind::Integer, "i0", &bench_rec::i0)
                                                .Add(TPropertyKind::Integer, "i1", &bench_rec::i1)
                                                .Add(TPropertyKind::Integer, "i2", &bench_rec::i2)
                                                .Add(TPropertyKind::Integer, "i3", &bench_rec::i3)
                                                .Add(TPropertyKind::Integer, "i4", &bench_rec::i4)
                                                .Add(TPropertyKind::Integer, "i5", &bench_rec::i5)
                                                .Add(TPropertyKind::Integer, "i6", &bench_rec::i6)
                                                .Add(TPropertyKind::Integer, "i7", &bench_rec::i7)
                                                .Add(TPropertyKind::Integer, "i8", &bench_rec::i8)
                                                .Add(TPropertyKind::Integer, "i9", &bench_rec::i9)
                                                .Add(TPropertyKind::Float, "f0", &bench_rec::f0)
                                                .Add(TPropertyKind::Float, "f1", &bench_rec::f1)
                                                .Add(TPropertyKind::Float, "f2", &bench_rec::f2)
                                                .Add(TPropertyKind::Float, "f3", &bench_rec::f3)
                                                .Add(TPropertyKind::Float, "f4", &bench_rec::f4)
                                                .Add(TPropertyKind::String, "s0", &bench_rec::s0)
                                                .Add(TPropertyKind::String, "s1", &bench_rec::s1)
                                                .Add(TPropertyKind::String, "s2", &bench_rec::s2)
                                                .Add(TPropertyKind::String, "s3", &bench_rec::s3)
                                                .Add(TPropertyKind::String, "s4", &bench_rec::s4);
        return table;
    }

    int i0 = 0, i1 = 0, i2 = 0, i3 = 0, i4 = 0, i5 = 0, i6 = 0, i7 = 0, i8 = 0, i9 = 0;
    double f0 = 0, f1 = 0, f2 = 0, f3 = 0, f4 = 0;
    QString s0, s1, s2, s3, s4;
};

class bench_root : public TSerializeList {
public:
    ~bench_root() override { qDeleteAll(owned); }
    QString ClassName() const override { return QStringLiteral("bench_root"); }
    TSerializeList* AddNewElement(const QString&) override
    {
        auto* record = new bench_rec;
        owned.append(record);
        Add(record);
        return record;
    }
    QList<bench_rec*> owned;
};

void Fill(bench_rec& r, int n)
{
    int* ints[] = {&r.i0, &r.i1, &r.i2, &r.i3, &r.i4, &r.i5, &r.i6, &r.i7, &r.i8, &r.i9};
    for (int k = 0; k < 10; ++k)
        *ints[k] = n * 10 + k - 500000;
    double* floats[] = {&r.f0, &r.f1, &r.f2, &r.f3, &r.f4};
    for (int k = 0; k < 5; ++k)
        *floats[k] = n * 0.25 + k / 3.0;
    r.s0 = QStringLiteral("Материал №%1").arg(n);
    r.s1 = QStringLiteral("шт");
    r.s2 = QStringLiteral("ГЭСН-%1-%2").arg(n % 47).arg(n % 1000);
    r.s3 = QStringLiteral("code %1 & <%2>").arg(n).arg(n * 7);
    r.s4 = QString();
}

std::unique_ptr<bench_root> MakeTree()
{
    auto root = std::make_unique<bench_root>();
    for (int n = 0; n < kRecords; ++n)
        Fill(*static_cast<bench_rec*>(root->AddNewElement({})), n);
    return root;
}

// The same document built with libxml2 calls and C formatting.
std::string BuildWithLibxml2()
{
    xmlDocPtr doc = xmlNewDoc(BAD_CAST "1.0");
    doc->encoding = xmlStrdup(BAD_CAST "UTF-8");
    xmlNodePtr root = xmlNewDocNode(doc, nullptr, BAD_CAST "bench_root", nullptr);
    xmlDocSetRootElement(doc, root);
    static const char* names[] = {"i0", "i1", "i2", "i3", "i4", "i5", "i6", "i7", "i8", "i9", "f0", "f1", "f2", "f3", "f4"};
    char value[64];
    for (int n = 0; n < kRecords; ++n) {
        xmlAddChild(root, xmlNewDocText(doc, BAD_CAST "\n"));
        xmlNodePtr rec = xmlNewChild(root, nullptr, BAD_CAST "bench_rec", nullptr);
        for (int k = 0; k < 10; ++k) {
            std::snprintf(value, sizeof value, "%d", n * 10 + k - 500000);
            xmlNewProp(rec, BAD_CAST names[k], BAD_CAST value);
        }
        for (int k = 0; k < 5; ++k) {
            std::snprintf(value, sizeof value, "%.15g", n * 0.25 + k / 3.0);
            xmlNewProp(rec, BAD_CAST names[10 + k], BAD_CAST value);
        }
        std::snprintf(value, sizeof value, "Материал №%d", n);
        xmlNewProp(rec, BAD_CAST "s0", BAD_CAST value);
        xmlNewProp(rec, BAD_CAST "s1", BAD_CAST "шт");
        std::snprintf(value, sizeof value, "ГЭСН-%d-%d", n % 47, n % 1000);
        xmlNewProp(rec, BAD_CAST "s2", BAD_CAST value);
        std::snprintf(value, sizeof value, "code %d & <%d>", n, n * 7);
        xmlNewProp(rec, BAD_CAST "s3", BAD_CAST value);
        xmlNewProp(rec, BAD_CAST "s4", BAD_CAST "");
        xmlAddChild(root, xmlNewDocText(doc, BAD_CAST "\n"));
    }
    xmlBufferPtr buffer = xmlBufferCreate();
    xmlNodeDump(buffer, doc, root, 0, 0);
    std::string text(reinterpret_cast<const char*>(xmlBufferContent(buffer)), size_t(xmlBufferLength(buffer)));
    xmlBufferFree(buffer);
    xmlFreeDoc(doc);
    return text;
}

// Parses the document and takes every attribute's value, numbers converted.
double ParseWithLibxml2(const std::string& text)
{
    xmlDocPtr doc = xmlReadMemory(text.data(), int(text.size()), nullptr, "UTF-8", XML_PARSE_NONET | XML_PARSE_NOBLANKS);
    double sum = 0;
    for (xmlNodePtr rec = xmlDocGetRootElement(doc)->children; rec != nullptr; rec = rec->next) {
        if (rec->type != XML_ELEMENT_NODE)
            continue;
        for (xmlAttrPtr a = rec->properties; a != nullptr; a = a->next) {
            xmlChar* value = xmlNodeGetContent(reinterpret_cast<xmlNodePtr>(a));
            if (a->name[0] != 's')
                sum += std::strtod(reinterpret_cast<const char*>(value), nullptr);
            xmlFree(value);
        }
    }
    xmlFreeDoc(doc);
    return sum;
}

void BM_Serialize(benchmark::State& state)
{
    const auto tree = MakeTree();
    for (auto _ : state) {
        TStringList out;
        tree->Serialize(&out);
        benchmark::DoNotOptimize(out.Count());
    }
}

void BM_DeSerialize(benchmark::State& state)
{
    TStringList in;
    MakeTree()->Serialize(&in);
    for (auto _ : state) {
        bench_root root;
        root.DeSerialize(&in);
        benchmark::DoNotOptimize(root.Count());
    }
}

void BM_Libxml2Build(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(BuildWithLibxml2().size());
}

void BM_Libxml2Parse(benchmark::State& state)
{
    const std::string text = BuildWithLibxml2();
    for (auto _ : state)
        benchmark::DoNotOptimize(ParseWithLibxml2(text));
}

} // namespace

BENCHMARK(BM_Serialize)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Libxml2Build)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeSerialize)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Libxml2Parse)->Unit(benchmark::kMillisecond);
