// The resource trees of malformed_images.h: one sound tree in SoundExe's
// image, and copies of it broken one way each.
#include "malformed_images.h"

namespace malformed {

using namespace pe_builder;

namespace {

constexpr uint32_t ImageEnd = 0x2000;  // SizeOfImage of SoundExe

// Tree offsets of the sound tree's parts.
constexpr uint32_t Root = 0x000, BlobType = 0x040, StringType = 0x070, Type300 = 0x0A0;
constexpr uint32_t BlobLanguages = 0x0D0, StringLanguages = 0x100, Languages42 = 0x130;
constexpr uint32_t BlobData = 0x160, StringData = 0x170, Data42 = 0x180;
constexpr uint32_t BlobName = 0x200, MydataName = 0x210;
// RVAs of the resource bytes.
constexpr uint32_t BlobBytes = 0x1700, AnswerBytes = 0x1740, StringBlock = 0x1780;

// Entry `index` of a directory, as a tree offset.
constexpr uint32_t EntryAt(uint32_t directory, uint32_t index) { return directory + 16 + 8 * index; }

Image ResourceExe() {
  Image image = SoundExe();
  ResourceWriter tree(image, ResourceRoot);
  tree.Directory(Root, 1, 2);
  tree.Entry(Root, 0, Subdirectory | BlobName, Subdirectory | BlobType);
  tree.Entry(Root, 1, 6, Subdirectory | StringType);
  tree.Entry(Root, 2, 300, Subdirectory | Type300);
  tree.Directory(BlobType, 1, 0);
  tree.Entry(BlobType, 0, Subdirectory | MydataName, Subdirectory | BlobLanguages);
  tree.Directory(StringType, 0, 1);
  tree.Entry(StringType, 0, 1, Subdirectory | StringLanguages);
  tree.Directory(Type300, 0, 1);
  tree.Entry(Type300, 0, 42, Subdirectory | Languages42);
  for (auto [languages, data] :
       {std::pair{BlobLanguages, BlobData}, {StringLanguages, StringData}, {Languages42, Data42}}) {
    tree.Directory(languages, 0, 1);
    tree.Entry(languages, 0, 0x409, data);
  }
  tree.DataEntry(BlobData, BlobBytes, 4);
  tree.DataEntry(StringData, StringBlock, 0x40);
  tree.DataEntry(Data42, AnswerBytes, 6);
  tree.Name(BlobName, u"BLOB");
  tree.Name(MydataName, u"MYDATA");
  image.Text(BlobBytes, "blob");
  image.Text(AnswerBytes, "answer");
  std::vector<std::u16string> strings(16);
  strings[1] = u"one";
  strings[2] = u"two";
  strings[15] = u"fifteen";
  tree.StringBlock(StringBlock, strings);
  return image;
}

using TreeEdit = std::function<void(Image&, ResourceWriter&)>;

TreeRow Tree(const std::string& name, TreeEdit edit) {
  return TreeRow{name, [=] {
                   Image image = ResourceExe();
                   ResourceWriter tree(image, ResourceRoot);
                   if (edit) edit(image, tree);
                   return image;
                 }};
}

// A field of the tree by its tree offset.
void Set32(Image& image, uint32_t offset, uint32_t value) { image.U32(ResourceRoot + offset, value); }
void Set16(Image& image, uint32_t offset, uint32_t value) { image.U16(ResourceRoot + offset, value); }
// The tree offset of an RVA.
constexpr uint32_t TreeOffset(uint32_t rva) { return rva - ResourceRoot; }
constexpr uint32_t TreeEnd = TreeOffset(ImageEnd);

}  // namespace

std::vector<TreeRow> TreeRows() {
  return {
      Tree("Sound", nullptr),
      Tree("UnalignedTree",
           [](Image& i, ResourceWriter&) {
             // The same tree one byte further on: every field unaligned.
             std::vector<uint8_t> tree(i.memory.begin() + ResourceRoot, i.memory.begin() + ResourceRoot + 0x220);
             i.Bytes(ResourceRoot + 1, tree);
             i.directories[ResourceDirectory][0] = ResourceRoot + 1;
           }),
      // Directories whose entries lead back up the tree.
      Tree("TypeEntryLeadsBackToTheRoot",
           [](Image& i, ResourceWriter&) { Set32(i, EntryAt(Root, 2) + 4, Subdirectory | Root); }),
      Tree("NameEntryLeadsBackToItsDirectory",
           [](Image& i, ResourceWriter&) { Set32(i, EntryAt(Type300, 0) + 4, Subdirectory | Type300); }),
      Tree("LanguageEntryLeadsBackToTheRoot",
           [](Image& i, ResourceWriter&) { Set32(i, EntryAt(Languages42, 0) + 4, Subdirectory | Root); }),
      Tree("LanguageEntryReadsItsDirectoryAsData",
           [](Image& i, ResourceWriter&) { Set32(i, EntryAt(Languages42, 0) + 4, Languages42); }),
      Tree("TypeIsADataEntry", [](Image& i, ResourceWriter&) { Set32(i, EntryAt(Root, 2) + 4, Data42); }),
      // Entry counts that run outside the image.
      Tree("RootIdCountRunsOffTheImage", [](Image& i, ResourceWriter&) { Set16(i, Root + 14, 0xFFFF); }),
      Tree("RootNamedCountRunsOffTheImage", [](Image& i, ResourceWriter&) { Set16(i, Root + 12, 0xFFFF); }),
      Tree("NameCountsRunOffTheImage",
           [](Image& i, ResourceWriter&) {
             Set16(i, Type300 + 12, 0xFFFF);
             Set16(i, Type300 + 14, 0xFFFF);
           }),
      Tree("EmptyLanguageDirectory", [](Image& i, ResourceWriter&) { Set16(i, Languages42 + 14, 0); }),
      Tree("LanguageCountsRunOffTheImage", [](Image& i, ResourceWriter&) { Set16(i, Languages42 + 14, 0xFFFF); }),
      Tree("DirectoryInTheLastBytes",
           [](Image& i, ResourceWriter&) { Set32(i, EntryAt(Root, 2) + 4, Subdirectory | (TreeEnd - 8)); }),
      Tree("DirectoryFarOutside", [](Image& i, ResourceWriter&) { Set32(i, EntryAt(Root, 2) + 4, 0xFFFFFFFF); }),
      // Names and data offsets outside the image.
      Tree("NameOffsetFarOutside", [](Image& i, ResourceWriter&) { Set32(i, EntryAt(Root, 0), 0xFFFFFFFF); }),
      Tree("NameLengthRunsOffTheImage", [](Image& i, ResourceWriter&) { Set16(i, BlobName, 0xFFFF); }),
      Tree("NameInTheLastTwoBytes",
           [](Image& i, ResourceWriter&) {
             Set32(i, EntryAt(Root, 0), Subdirectory | (TreeEnd - 2));
             Set16(i, TreeEnd - 2, 4);
           }),
      Tree("DataEntryFarOutside", [](Image& i, ResourceWriter&) { Set32(i, EntryAt(Languages42, 0) + 4, 0x7FFFFFF8); }),
      Tree("DataEntryInTheLastBytes",
           [](Image& i, ResourceWriter&) { Set32(i, EntryAt(Languages42, 0) + 4, TreeEnd - 8); }),
      Tree("DataAtSizeOfImage", [](Image& i, ResourceWriter&) { Set32(i, Data42, ImageEnd); }),
      Tree("DataSizeRunsPastTheImage", [](Image& i, ResourceWriter&) { Set32(i, Data42 + 4, ImageEnd); }),
      Tree("DataSizeWraps", [](Image& i, ResourceWriter&) { Set32(i, Data42 + 4, 0xFFFFF000); }),
      Tree("DataInTheHeaders", [](Image& i, ResourceWriter&) { Set32(i, Data42, 0); }),
      // String blocks whose lengths run outside the image.
      Tree("SelectedStringRunsOffTheImage", [](Image& i, ResourceWriter&) { i.U16(StringBlock + 2, 0xFFFF); }),
      Tree("SkippedStringRunsOffTheImage", [](Image& i, ResourceWriter&) { i.U16(StringBlock, 0xFFFF); }),
      Tree("StringBlockInTheLastTwoBytes",
           [](Image& i, ResourceWriter&) {
             Set32(i, StringData, ImageEnd - 2);
             Set32(i, StringData + 4, 2);
           }),
      // The block's size is not a bound: strings are read to their length
      // inside the image.
      Tree("StringsLongerThanTheirBlock", [](Image& i, ResourceWriter&) { Set32(i, StringData + 4, 2); }),
      // The root itself out of place: the image has no resources.
      Tree("RootInTheLastBytes", [](Image& i, ResourceWriter&) { i.directories[ResourceDirectory][0] = ImageEnd - 8; }),
  };
}

}  // namespace malformed
