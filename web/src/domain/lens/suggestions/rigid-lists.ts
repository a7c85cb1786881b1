export type ListVariant = "nerioAsXl" | "nerioDs" | "solanceProgDs" | "solanceProgAs";

/** Blank-separated model keys, ranked, with the orders that follow a fitter's preferred family. */
export type RigidList = { standard: string } & Partial<Record<ListVariant, string>>;

const LISTS = {
  List1u: {
    standard: `nerio_vantor nerio_as_xl nerio_ds nerio_vantor_te nerio_as_xl_te nerio_ds_te nerio_as_dt
      nerio_vantor_ti nerio_as_ti nerio_vantor_bito nerio_bito`,
    nerioAsXl: `nerio_as_xl nerio_vantor nerio_ds nerio_as_xl_te nerio_vantor_te nerio_ds_te nerio_as_dt
      nerio_as_ti nerio_vantor_ti nerio_bito nerio_vantor_bito`,
    nerioDs: `nerio_ds nerio_vantor nerio_as_xl nerio_ds_te nerio_vantor_te nerio_as_xl_te nerio_as_dt
      nerio_vantor_ti nerio_as_ti nerio_vantor_bito nerio_bito`,
  },
  List2u: {
    standard: `nerio_vantor nerio_as_xl nerio_ds nerio_as_dt nerio_vantor_te nerio_as_xl_te nerio_ds_te
      nerio_vantor_ti nerio_as_ti nerio_vantor_bito nerio_bito`,
    nerioAsXl: `nerio_as_xl nerio_vantor nerio_ds nerio_as_xl_te nerio_vantor_te nerio_ds_te nerio_as_dt
      nerio_as_ti nerio_vantor_ti nerio_bito nerio_vantor_bito`,
    nerioDs: `nerio_ds nerio_vantor nerio_as_xl nerio_as_dt nerio_ds_te nerio_vantor_te nerio_as_xl_te
      nerio_vantor_ti nerio_as_ti nerio_vantor_bito nerio_bito`,
  },
  List3u: {
    standard: `nerio_vantor nerio_ds nerio_as_xl nerio_as_dt nerio_vantor_ti nerio_as_ti
      nerio_vantor_te nerio_ds_te nerio_as_xl_te nerio_vantor_bito nerio_bito`,
    nerioAsXl: `nerio_as_xl nerio_ds nerio_vantor nerio_as_dt nerio_as_ti nerio_vantor_ti nerio_as_xl_te
      nerio_ds_te nerio_vantor_te nerio_bito nerio_vantor_bito`,
    nerioDs: `nerio_ds nerio_vantor nerio_as_xl nerio_as_dt nerio_vantor_ti nerio_as_ti nerio_ds_te
      nerio_vantor_te nerio_as_xl_te nerio_vantor_bito nerio_bito`,
  },
  List4u: {
    standard: `nerio_vantor nerio_ds nerio_as_xl nerio_as_dt nerio_vantor_te nerio_ds_te nerio_as_xl_te
      nerio_vantor_ti nerio_as_ti nerio_vantor_bito nerio_bito`,
    nerioAsXl: `nerio_as_xl nerio_ds nerio_vantor nerio_as_dt nerio_as_xl_te nerio_ds_te nerio_vantor_te
      nerio_as_ti nerio_vantor_ti nerio_bito nerio_vantor_bito`,
    nerioDs: `nerio_ds nerio_vantor nerio_as_xl nerio_as_dt nerio_ds_te nerio_vantor_te nerio_as_xl_te
      nerio_vantor_ti nerio_as_ti nerio_vantor_bito nerio_bito`,
  },
  List6u: {
    standard: `nerio_vantor_ti nerio_ds nerio_as_xl nerio_vantor nerio_as_ti nerio_as_dt
      nerio_vantor_te nerio_ds_te nerio_as_xl_te nerio_vantor_bito nerio_bito`,
    nerioAsXl: `nerio_as_xl nerio_ds nerio_as_ti nerio_as_dt nerio_vantor_ti nerio_vantor nerio_as_xl_te
      nerio_ds_te nerio_vantor_te nerio_bito nerio_vantor_bito`,
    nerioDs: `nerio_ds nerio_vantor_ti nerio_as_xl nerio_vantor nerio_as_ti nerio_as_dt nerio_ds_te
      nerio_as_xl_te nerio_vantor_te nerio_vantor_bito nerio_bito`,
  },
  List7u: {
    standard: `nerio_ds nerio_as_xl nerio_vantor nerio_ds_te nerio_as_xl_te nerio_vantor_te
      nerio_vantor_ti nerio_as_ti nerio_vantor_bito nerio_bito nerio_as_dt`,
    nerioAsXl: `nerio_as_xl nerio_ds nerio_vantor nerio_as_xl_te nerio_ds_te nerio_vantor_te nerio_as_ti
      nerio_vantor_ti nerio_bito nerio_vantor_bito nerio_as_dt`,
  },
  List8u: {
    standard: `nerio_vantor_ti nerio_as_ti nerio_ds nerio_as_xl nerio_vantor nerio_as_dt
      nerio_vantor_bito nerio_bito nerio_ds_te nerio_as_xl_te nerio_vantor_te`,
    nerioAsXl: `nerio_as_ti nerio_vantor_ti nerio_ds nerio_as_xl nerio_vantor nerio_as_dt nerio_bito
      nerio_vantor_bito nerio_ds_te nerio_as_xl_te nerio_vantor_te`,
  },
  List9u: {
    standard: `nerio_vantor_ti nerio_as_ti nerio_ds nerio_as_xl nerio_vantor nerio_vantor_bito
      nerio_bito nerio_ds_te nerio_as_xl_te nerio_vantor_te nerio_as_dt`,
    nerioAsXl: `nerio_as_ti nerio_vantor_ti nerio_ds nerio_as_xl nerio_vantor nerio_bito
      nerio_vantor_bito nerio_ds_te nerio_as_xl_te nerio_vantor_te nerio_as_dt`,
  },
  List1m: {
    standard: `torvek solance_prog_ds solance_prog_as torvek_te solance_prog_ds_te solance_prog_as_te
      torvek_ti solance_prog_ti solance_prog_bito`,
    solanceProgDs: `solance_prog_ds solance_prog_as torvek solance_prog_ds_te solance_prog_as_te torvek_te
      solance_prog_ti torvek_ti solance_prog_bito`,
    solanceProgAs: `solance_prog_as solance_prog_ds torvek solance_prog_as_te solance_prog_ds_te torvek_te
      solance_prog_ti torvek_ti solance_prog_bito`,
  },
  List2m: {
    standard: `torvek solance_prog_ds solance_prog_as torvek_ti solance_prog_ti torvek_te
      solance_prog_ds_te solance_prog_as_te solance_prog_bito`,
    solanceProgDs: `solance_prog_ds solance_prog_as torvek solance_prog_ti torvek_ti solance_prog_ds_te
      solance_prog_as_te torvek_te solance_prog_bito`,
    solanceProgAs: `solance_prog_as solance_prog_ds torvek solance_prog_ti torvek_ti solance_prog_as_te
      solance_prog_ds_te torvek_te solance_prog_bito`,
  },
  List3m: {
    standard: `torvek_ti solance_prog_ti torvek solance_prog_ds solance_prog_as solance_prog_bito
      torvek_te solance_prog_ds_te solance_prog_as_te`,
    solanceProgDs: `solance_prog_ti torvek_ti solance_prog_ds solance_prog_as torvek solance_prog_bito
      solance_prog_ds_te solance_prog_as_te torvek_te`,
    solanceProgAs: `solance_prog_ti torvek_ti solance_prog_as solance_prog_ds torvek solance_prog_bito
      solance_prog_as_te solance_prog_ds_te torvek_te`,
  },
  List4m: {
    standard: `solance_prog_ti torvek_ti solance_prog_ds torvek solance_prog_as solance_prog_bito
      solance_prog_ds_te torvek_te solance_prog_as_te`,
    solanceProgDs: `solance_prog_ti torvek_ti solance_prog_ds solance_prog_as torvek solance_prog_bito
      solance_prog_ds_te solance_prog_as_te torvek_te`,
    solanceProgAs: `solance_prog_ti torvek_ti solance_prog_as solance_prog_ds torvek solance_prog_bito
      solance_prog_as_te solance_prog_ds_te torvek_te`,
  },
  List1cm: {
    standard: "nerio_zym nerio_zym_te nerio_zym_ti",
  },
  List2cm: {
    standard: "nerio_zym nerio_zym_ti nerio_zym_te",
  },
  List3cm: {
    standard: "nerio_zym_ti nerio_zym nerio_zym_te",
  },
};

/** Names end in "u" for single vision, "m" for multifocal and "cm" for myopia control. */
export const RIGID_LISTS = { ...LISTS, List5u: LISTS.List3u } satisfies Record<string, RigidList>;

type RigidListName = keyof typeof RIGID_LISTS;

export const LISTS_BY_CATEGORY = {
  A: { myopiaControl: "List1cm", singleVision: "List1u", multifocal: "List1m" },
  B: { myopiaControl: "List2cm", singleVision: "List2u", multifocal: "List2m" },
  C: { myopiaControl: "List1cm", singleVision: "List3u", multifocal: "List1m" },
  D: { myopiaControl: "List1cm", singleVision: "List4u", multifocal: "List1m" },
  E: { myopiaControl: "List2cm", singleVision: "List5u", multifocal: "List2m" },
  F: { myopiaControl: "List1cm", singleVision: "List7u", multifocal: "List2m" },
  G: { myopiaControl: "List3cm", singleVision: "List6u", multifocal: "List2m" },
  H: { myopiaControl: "List1cm", singleVision: "List7u", multifocal: "List1m" },
  I: { myopiaControl: "List3cm", singleVision: "List8u", multifocal: "List3m" },
  J: { myopiaControl: "List3cm", singleVision: "List9u", multifocal: "List4m" },
  K: { myopiaControl: "List3cm", singleVision: "List9u", multifocal: "List3m" },
} as const satisfies Record<string, Record<string, RigidListName>>;

export type Category = keyof typeof LISTS_BY_CATEGORY;
