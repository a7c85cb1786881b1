/**
 * The engine sets the typeface up anew for each size and weight, at the first layout of a page that shows
 * text in it: a screen that is the first to show several pays for each (about 2 ms with the processor slowed
 * 4 times, a tenth of a phone screen's first layout). Laid out ahead, hidden, the sizes and weights that the
 * page's style sheets name cost the first screens nothing.
 */

/** Letters, accents, figures and the marks that screens show. */
const SAMPLE = "Aa Éé àç 0123456789 / , . · – %";
/** Lines laid out at each step. */
const LINES_PER_STEP = 12;

/** Sizes that depend on the text's place in the page, which a specimen outside it would not reproduce. */
const RELATIVE = /[\d.](em|ex|ch|%)|inherit|initial|unset|revert|smaller|larger|^0(px)?$/;

function* styleRules(rules: CSSRuleList): Generator<CSSStyleRule> {
  for (const rule of Array.from(rules)) {
    if ("selectorText" in rule) yield rule as CSSStyleRule;
    if ("cssRules" in rule) yield* styleRules(rule.cssRules as CSSRuleList);
  }
}

/** Every absolute font size and every font weight that the page's style sheets name, with the body's own. */
export function namedFonts(sheets: Iterable<CSSStyleSheet> = document.styleSheets) {
  const sizes = new Set<string>();
  const weights = new Set<string>(["400"]);
  for (const sheet of sheets) {
    let rules: CSSRuleList;
    try {
      rules = sheet.cssRules;
    } catch {
      continue; // A sheet of another origin keeps its rules.
    }
    for (const { style } of styleRules(rules)) {
      const [fontSize, fontWeight] = ["font-size", "font-weight"].map((name) => style.getPropertyValue(name));
      if (fontSize && !RELATIVE.test(fontSize)) sizes.add(fontSize);
      if (fontWeight && /^\d+$|^bold$/.test(fontWeight)) weights.add(fontWeight);
    }
  }
  return { sizes: [...sizes], weights: [...weights] };
}

/** Lays `lines` out once, hidden, and takes them away. */
function layOut(lines: readonly { size: string; weight: string }[]): void {
  const box = document.createElement("div");
  box.setAttribute("aria-hidden", "true");
  box.style.cssText = "position:absolute;left:-10000px;top:0;visibility:hidden;white-space:nowrap";
  for (const { size, weight } of lines) {
    const line = document.createElement("div");
    line.style.fontSize = size;
    line.style.fontWeight = weight;
    line.textContent = SAMPLE;
    box.append(line);
  }
  document.body.append(box);
  void box.offsetHeight;
  box.remove();
}

/** Each named size in each named weight laid out once, a few at each step. */
export function typeSpecimenSteps(): (() => void)[] {
  const { sizes, weights } = namedFonts();
  const lines = sizes.flatMap((size) => weights.map((weight) => ({ size, weight })));
  const steps: (() => void)[] = [];
  for (let start = 0; start < lines.length; start += LINES_PER_STEP) {
    const group = lines.slice(start, start + LINES_PER_STEP);
    steps.push(() => layOut(group));
  }
  return steps;
}
