// Writes reference save files with .NET's own BinaryFormatter (run under
// mono), and reads any save file back with it, so that our C++ writer can be
// compared byte for byte and our hand-made encodings can be checked to be
// ones the reference reader accepts.
//
//   mono SaveReference.exe write DIR   the graphs listed below, one file each
//   mono SaveReference.exe read FILE...  prints each file's graph, or the error
using System;
using System.Collections.Generic;
using System.IO;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;

public static class SaveReference
{
    // Names are built at run time, as the game builds them, so equal names
    // are distinct string instances (a literal would be interned and shared).
    static string SkinName(int idx) { return string.Format("frog_{0:00}", idx); }

    static PlayerData Make(int stage, int coin, int count)
    {
        var d = new PlayerData();
        d.currStage = stage;
        d.currCoin = coin;
        for (int i = 0; i < count; i++)
            d.currSkinData.Add(new TempSkinData(i % 28, SkinName(i % 28), i % 3 == 1));
        return d;
    }

    static void Save(string dir, string name, PlayerData d)
    {
        using (var f = File.Create(Path.Combine(dir, name)))
            new BinaryFormatter().Serialize(f, d);
    }

    static void Write(string dir)
    {
        // The checked-in fixture: a realistic inventory.
        var fixture = new PlayerData();
        fixture.currStage = 37;
        fixture.currCoin = 1250;
        foreach (int idx in new[] { 0, 3, 7, 12, 25 })
            fixture.currSkinData.Add(new TempSkinData(idx, SkinName(idx), idx == 12));
        Save(dir, "playerData.save", fixture);

        // The list's capacity steps (0, 4, 8, 32, 512, 1024) and the three
        // ways the writer pads the unused slots with nulls.
        foreach (int n in new[] { 0, 1, 4, 5, 7, 27, 28, 257, 768 })
            Save(dir, "count" + n + ".save", Make(5, 300, n));

        var names = new PlayerData();
        names.currStage = 2;
        names.currCoin = -40;
        names.currSkinData.Add(new TempSkinData(1, new string('x', 200), false));
        names.currSkinData.Add(new TempSkinData(2, "grenouille \u00e9t\u00e9 \u9752\u86d9 \U0001F438", true));
        names.currSkinData.Add(new TempSkinData(3, "", false));
        Save(dir, "names.save", names);

        var extremes = Make(int.MaxValue, int.MinValue, 2);
        Save(dir, "extremes.save", extremes);

        // How the serializer treats one string instance used twice, and two
        // equal but distinct instances.
        var shared = new PlayerData();
        string one = SkinName(4);
        shared.currSkinData.Add(new TempSkinData(4, one, false));
        shared.currSkinData.Add(new TempSkinData(5, one, false));
        shared.currSkinData.Add(new TempSkinData(6, SkinName(4), false));
        Save(dir, "sharedstring.save", shared);
    }

    static void Read(string path)
    {
        try
        {
            PlayerData d;
            using (var f = File.OpenRead(path))
                d = (PlayerData)new BinaryFormatter().Deserialize(f);
            var s = new StringBuilder();
            s.AppendFormat("{0}: stage {1} coin {2} skins {3} [", Path.GetFileName(path), d.currStage, d.currCoin,
                d.currSkinData == null ? -1 : d.currSkinData.Count);
            if (d.currSkinData != null)
                foreach (var t in d.currSkinData)
                    s.AppendFormat(" {0}:{1}:{2}", t == null ? -1 : t.skinIdx, t == null ? "null" : t.skinName,
                        t != null && t.hasCustomTrail);
            s.Append(" ]");
            Console.WriteLine(s.ToString());
        }
        catch (Exception e)
        {
            Console.WriteLine("{0}: refused: {1}: {2}", Path.GetFileName(path), e.GetType().Name, e.Message);
        }
    }

    public static int Main(string[] args)
    {
        if (args.Length >= 2 && args[0] == "write") { Write(args[1]); return 0; }
        if (args.Length >= 2 && args[0] == "read") { for (int i = 1; i < args.Length; i++) Read(args[i]); return 0; }
        Console.Error.WriteLine("usage: SaveReference.exe write DIR | read FILE...");
        return 2;
    }
}
